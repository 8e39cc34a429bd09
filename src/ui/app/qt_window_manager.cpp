/*
 * Passes window commands and state queries on to one top-level widget held through a QPointer.
 * Once that widget is destroyed, the commands do nothing and the queries answer false; only exit()
 * works without it. The file picker is independent of the window and turns a modal file dialog
 * into an optional path.
 */
#include "ui/app/qt_window_manager.h"

#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QWindow>

QtWindowManager::QtWindowManager(QWidget *window)
    : m_window(window)
{
}

void QtWindowManager::setFullScreen(bool on)
{
    if (!m_window)
        return;
    if (on) {
        // Without a window manager (a bare X server) full screen alone keeps the old size.
        if (QScreen *s = m_window->screen())
            m_window->setGeometry(s->geometry());
        m_window->showFullScreen();
    } else {
        m_window->showNormal();
    }
}

bool QtWindowManager::isFullScreen() const
{
    return m_window && m_window->isFullScreen();
}

void QtWindowManager::show()
{
    if (m_window)
        m_window->show();
}

void QtWindowManager::focus()
{
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
    }
}

void QtWindowManager::setResizable(bool on)
{
    // Both branches need the live widget, the second one for its current size.
    if (!m_window)
        return;
    if (on) {
        // setFixedSize() pins the minimum and the maximum alike, so both must be released;
        // QWIDGETSIZE_MAX is Qt's own default maximum.
        m_window->setMinimumSize(0, 0);
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        m_window->setFixedSize(m_window->size());
    }
}

bool QtWindowManager::isMaximized() const
{
    return m_window && m_window->isMaximized();
}

void QtWindowManager::maximize()
{
    if (m_window)
        m_window->showMaximized();
}

void QtWindowManager::unmaximize()
{
    if (m_window)
        m_window->showNormal();
}

void QtWindowManager::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void QtWindowManager::startDragging()
{
    // The native window handle is null until the widget has been created on the platform.
    if (m_window && m_window->windowHandle())
        m_window->windowHandle()->startSystemMove();
}

void QtWindowManager::exit(int code)
{
    QApplication::exit(code);
}

QCoro::Task<std::optional<QString>> QtFilePicker::pickFile(QStringList extensions)
{
    QStringList globs;
    for (const QString &e : extensions)
        globs << QStringLiteral("*.") + e;
    // For the extensions png and jpg this gives "Images (*.png *.jpg)".
    const QString filter = QStringLiteral("Images (") + globs.join(u' ') + u')';
    const QString path = QFileDialog::getOpenFileName(nullptr, QString(), QString(), filter);
    // The dialog returns an empty path when the user cancels.
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}
