#pragma once
// A page that builds its content the first time it is shown (or asked for), so that start-up
// pays only for the pages the user sees.

#include <QWidget>
#include <functional>

class CLazyPage : public QWidget {
public:
    CLazyPage(const QString& caption, std::function<QWidget*()> build, QWidget* parent = nullptr);

    // Builds the content now if it is not there yet.
    QWidget* content();
    bool built() const { return m_content != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QWidget*()> m_build;
    QWidget* m_content = nullptr;
};
