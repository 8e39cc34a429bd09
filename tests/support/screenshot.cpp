/*
 * Grabs a widget at set sizes into PNG files when an environment variable names a directory. Both
 * savers show the widget if it was hidden, let grabAt() resize, settle and grab it, then put back
 * its size and visibility. Without a directory or a widget they report success, so a test can call
 * them unconditionally.
 */
#include "screenshot.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QSize>
#include <QTest>
#include <QWidget>

QString screenshotDir()
{
    return qEnvironmentVariable("ORLIX_SCREENSHOT_DIR");
}

namespace {
void settle(QWidget *widget)
{
    // layouts are applied through posted events; a few passes let nested layouts and deferred
    // deletions run, and the short waits let animations (spinners, slides) reach a stable frame
    for (int i = 0; i < 5; ++i) {
        if (widget->layout())
            widget->layout()->activate();
        QCoreApplication::sendPostedEvents();
        // processEvents() does not run deferred deletes posted at this loop level, so they are
        // sent by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

bool grabAt(QWidget *widget, const QSize &size, const QString &file)
{
    widget->resize(size);
    settle(widget);
    const QPixmap shot = widget->grab();
    return !shot.isNull() && shot.save(file, "PNG");
}
} // namespace

bool saveScreenshots(QWidget *widget, const QString &name)
{
    const QString dir = screenshotDir();
    if (dir.isEmpty() || !widget)
        return true;
    QDir().mkpath(dir);
    const QSize before = widget->size();
    const bool wasVisible = widget->isVisible();
    if (!wasVisible)
        widget->show();
    // The && skips the phone picture once the large one fails; size and visibility are restored
    // either way.
    const bool ok = grabAt(widget, QSize(1280, 800), QDir(dir).filePath(name + QStringLiteral("_large.png")))
        && grabAt(widget, QSize(400, 800), QDir(dir).filePath(name + QStringLiteral("_phone.png")));
    widget->resize(before);
    if (!wasVisible)
        widget->hide();
    settle(widget);
    return ok;
}

bool saveScreenshotAt(QWidget *widget, const QString &fileName, const QSize &size)
{
    const QString dir = screenshotDir();
    if (dir.isEmpty() || !widget)
        return true;
    QDir().mkpath(dir);
    const QSize before = widget->size();
    const bool wasVisible = widget->isVisible();
    if (!wasVisible)
        widget->show();
    const bool ok = grabAt(widget, size, QDir(dir).filePath(fileName + QStringLiteral(".png")));
    widget->resize(before);
    if (!wasVisible)
        widget->hide();
    settle(widget);
    return ok;
}
