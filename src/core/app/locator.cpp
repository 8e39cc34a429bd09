/*
 * Holds the one process-wide Locator, built on the first call.
 */
#include "core/app/locator.h"

Locator &Locator::instance()
{
    static Locator l;
    return l;
}
