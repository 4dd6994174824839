#pragma once

#include <QStringList>

class TestEnvironment;

// The error reports shown so far, each as "number module.procedure", so a
// test states the expected reports in one comparison.
QStringList reportsOf(const TestEnvironment& env);
