// Qt and standard headers every test executable parses; precompiled once per test executable when
// ORLIX_TEST_PCH is on. No project header belongs here: a change to one would rebuild every test.
#pragma once

#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#ifdef QT_WIDGETS_LIB
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#endif
