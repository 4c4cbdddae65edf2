#pragma once
// The sheet of the main window and its pages, in the order of their tabs. A page whose editor
// has not come yet shows a plain placeholder; the MapEdit and Screens pages show the current
// level and text screen read-only until then, kept in step with the document.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class CMapNavigation;
class CMapPreview;
class CLazyPage;
class CTextScreenPreview;
class Document;
class QTabWidget;
class QWidget;

class CPageTable : public QObject {
    Q_OBJECT
public:
    // makeConfig builds the Config page when it is first needed.
    CPageTable(Document& document, QWidget* face, std::function<QWidget*()> makeConfig);
    // The Config page, built now if it was not yet.
    QWidget* configContent();

    QTabWidget* sheet() const { return m_sheet; }
    QTabWidget* nestedSheet(const QString& pageCaption) const { return m_nested.value(pageCaption); }
    CMapNavigation* mapNavigation() const { return m_mapNavigation; }
    CMapPreview* mapPreview() const { return m_mapPreview; }
    CTextScreenPreview* screenPreview() const { return m_screenPreview; }

    static constexpr int kMapEditPage = 0;
    static constexpr int k3DEditPage = 1;

private:
    QWidget* nested(const QString& caption, const QList<QPair<QString, QWidget*>>& pages);
    void refreshMapPreview();
    void refreshScreenPreview();

    Document& m_doc;
    QTabWidget* m_sheet = nullptr;
    QHash<QString, QTabWidget*> m_nested;
    CMapNavigation* m_mapNavigation = nullptr;
    CMapPreview* m_mapPreview = nullptr;
    CTextScreenPreview* m_screenPreview = nullptr;
    CLazyPage* m_config = nullptr;
};
