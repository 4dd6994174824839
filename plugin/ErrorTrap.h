#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <vector>

// The component's error convention in one place: a procedure runs its body
// through the trap; an error ends the body, is reported with the procedure's
// object and name, and the procedure returns what it had assigned so far.
// Exit steps run on every way out, also when the report itself fails (that
// failure then reaches the caller).
//
//   bool result = false;
//   ErrorTrap trap("colMldg", "LoadExport");
//   trap.atExit([&] { restoreCursor(); });
//   trap.run([&] { ...; result = true; });
//   return result;
class ErrorTrap {
public:
    ErrorTrap(QString moduleName, QString procName);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // The step number that a report of a later error shows as its line.
    void step(int line) { m_line = line; }
    // Runs on an error before the report, e.g. a transaction's roll-back.
    void onError(std::function<void()> handler) { m_onError = std::move(handler); }
    // Names what the body is working on (the row of a loop), so that the
    // report of a later error says which it was; asked only when one is
    // reported, while the body's objects still stand. Empty: nothing named.
    void subject(std::function<QString()> subject) { m_subject = std::move(subject); }
    void atExit(std::function<void()> exitStep) { m_exitSteps.push_back(std::move(exitStep)); }

    // True when the body ran to its end; false after a reported error.
    template <class Body>
    bool run(Body&& body)
    {
        try {
            body();
            return true;
        } catch (...) {
            handle(std::current_exception());
            return false;
        }
    }

private:
    void handle(std::exception_ptr error);

    QString m_moduleName;
    QString m_procName;
    int m_line = 0;
    std::function<void()> m_onError;
    std::function<QString()> m_subject;
    std::vector<std::function<void()>> m_exitSteps;
};
