/*
 * Keeps the build function and calls it once, on the first show or first content() call, adding
 * the widget it returns to a margin-free vertical layout.
 */
#include "common/lazy_page.h"

#include <QVBoxLayout>

CLazyPage::CLazyPage(const QString& caption, std::function<QWidget*()> build, QWidget* parent)
    : QWidget(parent), m_build(std::move(build)) {
    setObjectName(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget* CLazyPage::content() {
    if (!m_content) {
        m_content = m_build();
        layout()->addWidget(m_content);
    }
    return m_content;
}

void CLazyPage::showEvent(QShowEvent* event) {
    content();
    QWidget::showEvent(event);
}
