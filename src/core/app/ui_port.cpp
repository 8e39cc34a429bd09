/*
 * Keeps the one process-wide pointer to the screen port; get() throws while it is null, so code
 * that can run without a screen asks isInstalled() first.
 */
#include "core/app/ui_port.h"

#include <stdexcept>

namespace ui_port {

namespace {
IUi *&slot()
{
    static IUi *ui = nullptr;
    return ui;
}
} // namespace

IUi &get()
{
    if (!slot())
        throw std::logic_error("no Ui port installed");
    return *slot();
}

bool isInstalled()
{
    return slot() != nullptr;
}

void install(IUi *ui)
{
    slot() = ui;
}

} // namespace ui_port
