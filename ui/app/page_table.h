#pragma once
// The sheet of the main window and its pages, in the order of their tabs. A page whose editor
// has not come yet shows a plain placeholder; the MapEdit page shows the current level read-only
// until then, kept in step with the document. The Screens and Config pages are built when first
// shown.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class CMapNavigation;
class CMapPreview;
class CLazyPage;
class CProp11Screens;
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
    // The Screens page, built now if it was not yet.
    CProp11Screens* screensPage();

    QTabWidget* sheet() const { return m_sheet; }
    QTabWidget* nestedSheet(const QString& pageCaption) const { return m_nested.value(pageCaption); }
    CMapNavigation* mapNavigation() const { return m_mapNavigation; }
    CMapPreview* mapPreview() const { return m_mapPreview; }

    static constexpr int kMapEditPage = 0;
    static constexpr int k3DEditPage = 1;

signals:
    // A page's private message for the main dialog (AppMessage numbers).
    void appMessage(unsigned message, quintptr wParam);

private:
    QWidget* nested(const QString& caption, const QList<QPair<QString, QWidget*>>& pages);
    void refreshMapPreview();

    Document& m_doc;
    QTabWidget* m_sheet = nullptr;
    QHash<QString, QTabWidget*> m_nested;
    CMapNavigation* m_mapNavigation = nullptr;
    CMapPreview* m_mapPreview = nullptr;
    CLazyPage* m_screens = nullptr;
    CLazyPage* m_config = nullptr;
};
