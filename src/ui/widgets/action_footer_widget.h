#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ButtonWidget;

// The cancel and accept row of dialogs. Given items, it shows only them (the handlers are then unused);
// without items it shows "cancel" (error colour) and "accept" (success colour), each at most 120 wide.
class ActionFooterWidget : public QWidget
{
    Q_OBJECT
public:
    ActionFooterWidget(std::optional<QList<QWidget *>> items, std::function<void()> onAccept,
        std::function<void()> onCancel, Qt::Alignment alignment = Qt::AlignRight, QWidget *parent = nullptr);

    ButtonWidget *cancelButton() const { return m_cancel; }
    ButtonWidget *acceptButton() const { return m_accept; }

private:
    QPointer<ButtonWidget> m_cancel;
    QPointer<ButtonWidget> m_accept;
};

// The footer bar of full-window dialogs: a white bar with a soft top shadow holding an action row,
// centred for the default pair.
class FullDialogFooterWidget : public QWidget
{
    Q_OBJECT
public:
    FullDialogFooterWidget(std::optional<QList<QWidget *>> items, std::function<void()> onAccept,
        std::function<void()> onCancel, Qt::Alignment alignment = Qt::AlignRight,
        const QMargins &padding = QMargins(10, 8, 10, 8), QWidget *parent = nullptr);

    ActionFooterWidget *actions() const { return m_actions; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ActionFooterWidget *m_actions = nullptr;
};
