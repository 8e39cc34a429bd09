#pragma once

// Several Qt Test classes in one executable, so that related families share one build and one link. A class
// registers itself after its definition, in place of QTEST_GUILESS_MAIN / QTEST_MAIN:
//   ORLIX_REGISTER_TEST(Class)      runs under a QCoreApplication
//   ORLIX_REGISTER_GUI_TEST(Class)  runs under the application QTEST_MAIN would give (QApplication with widgets)
// The main in test_registry.cpp runs them in name order; a class name on the command line runs that class alone.

#include <QObject>
#include <memory>

namespace test_registry {

using Factory = std::unique_ptr<QObject> (*)();

bool add(const QMetaObject &meta, Factory make, bool gui);

} // namespace test_registry

#define ORLIX_REGISTER_TEST_AS(Class, gui)                                                                             \
    namespace {                                                                                                        \
    const bool registered##Class = test_registry::add(                                                                 \
        Class::staticMetaObject, []() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); }, gui);         \
    }
#define ORLIX_REGISTER_TEST(Class) ORLIX_REGISTER_TEST_AS(Class, false)
#define ORLIX_REGISTER_GUI_TEST(Class) ORLIX_REGISTER_TEST_AS(Class, true)
