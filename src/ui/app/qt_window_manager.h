#pragma once

#include "core/app/platform_ports.h"

#include <QPointer>
#include <QWidget>

// The window manager port over the terminal's top-level window.
class QtWindowManager : public IWindowManager
{
public:
    explicit QtWindowManager(QWidget *window);

    void setFullScreen(bool on) override;
    bool isFullScreen() const override;
    void show() override;
    void focus() override;
    void setResizable(bool on) override;
    bool isMaximized() const override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    void startDragging() override;
    void exit(int code) override;

private:
    QPointer<QWidget> m_window;
};

// The file picker port over the system's file dialog.
class QtFilePicker : public IFilePicker
{
public:
    QCoro::Task<std::optional<QString>> pickFile(QStringList extensions) override;
};
