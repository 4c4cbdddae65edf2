#pragma once
// The sheet of the main window and its pages, in the order of their tabs. A page whose editor
// has not come yet shows a plain placeholder. Pages with heavy content are built when first
// shown. The tile selection windows belong here too, so that every page can offer them.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class CMapNavigation;
class CLazyPage;
class CProp10Symbols;
class CProp11Screens;
class CProp3DEdit;
class CPropMapEdit;
class CTileWindows;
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
    QTabWidget* nestedSheet(const QString& pageCaption) const {
        return m_nested.value(pageCaption);
    }
    CMapNavigation* mapNavigation() const;
    CPropMapEdit* mapEditPage() const { return m_mapEdit; }
    // The 3DEdit page, built now if it was not yet.
    CProp3DEdit* threeDEditPage();
    CTileWindows* tileWindows() const { return m_tileWindows; }
    // The Symbols page, built now if it was not yet.
    CProp10Symbols* symbolsPage();

    static constexpr int kMapEditPage = 0;
    static constexpr int k3DEditPage = 1;

signals:
    // A page's private message for the main dialog (AppMessage numbers).
    void appMessage(unsigned message, quintptr wParam);
    // A page made level controls of its own for the level navigator to run.
    void levelControlsMade(CMapNavigation* controls);

private:
    QWidget* nested(const QString& caption, const QList<QPair<QString, QWidget*>>& pages);

    Document& m_doc;
    QTabWidget* m_sheet = nullptr;
    QHash<QString, QTabWidget*> m_nested;
    CTileWindows* m_tileWindows = nullptr;
    CPropMapEdit* m_mapEdit = nullptr;
    CLazyPage* m_threeDEdit = nullptr;
    CLazyPage* m_symbols = nullptr;
    CLazyPage* m_screens = nullptr;
    CLazyPage* m_config = nullptr;
};
