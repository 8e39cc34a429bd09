#pragma once

// Several Qt Test classes in one executable, so that related families share one link. A class registers itself
// with ORLIX_REGISTER_TEST(Class) after its definition; the main in test_registry.cpp runs them in name order.

#include <QObject>
#include <memory>

namespace test_registry {

using Factory = std::unique_ptr<QObject> (*)();

bool add(Factory make);

} // namespace test_registry

#define ORLIX_REGISTER_TEST(Class)                                                                                     \
    namespace {                                                                                                        \
    const bool registered##Class                                                                                       \
        = test_registry::add([]() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); });                  \
    }
