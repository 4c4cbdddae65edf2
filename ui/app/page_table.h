#pragma once
// The sheet of the main window and its pages, in the order of their tabs. A page whose editor
// has not come yet shows a plain placeholder; the Screens page shows the current text screen
// read-only until then, kept in step with the document. The tile selection windows belong here
// too, so that every page can offer them.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class CMapNavigation;
class CLazyPage;
class CProp10Symbols;
class CPropMapEdit;
class CTileWindows;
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
    CMapNavigation* mapNavigation() const;
    CPropMapEdit* mapEditPage() const { return m_mapEdit; }
    CTileWindows* tileWindows() const { return m_tileWindows; }
    // The Symbols page, built now if it was not yet.
    CProp10Symbols* symbolsPage();
    CTextScreenPreview* screenPreview() const { return m_screenPreview; }

    static constexpr int kMapEditPage = 0;
    static constexpr int k3DEditPage = 1;

private:
    QWidget* nested(const QString& caption, const QList<QPair<QString, QWidget*>>& pages);
    void refreshScreenPreview();

    Document& m_doc;
    QTabWidget* m_sheet = nullptr;
    QHash<QString, QTabWidget*> m_nested;
    CTileWindows* m_tileWindows = nullptr;
    CPropMapEdit* m_mapEdit = nullptr;
    CLazyPage* m_symbols = nullptr;
    CTextScreenPreview* m_screenPreview = nullptr;
    CLazyPage* m_config = nullptr;
};
