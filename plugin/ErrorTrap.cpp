/*
 * Exceptions of any type from a trapped body become one error state, which is stored globally and
 * then reported under the procedure's names. Exit steps wait for the trap's destructor, so they
 * run after the report.
 */
#include "ErrorTrap.h"

#include "ComponentError.h"
#include "Global.h"

#include <new>

ErrorTrap::ErrorTrap(QString moduleName, QString procName)
    : m_moduleName(std::move(moduleName)), m_procName(std::move(procName))
{
}

ErrorTrap::~ErrorTrap()
{
    // Steps run in the order they were added, each in its own try, so a failing one does not skip
    // the rest.
    for (auto& exitStep : m_exitSteps) {
        try {
            exitStep();
        } catch (...) {
            // Exit steps restore state; a failing one must not hide the result.
        }
    }
}

void ErrorTrap::handle(std::exception_ptr error)
{
    Global::ErrorState state;
    try {
        std::rethrow_exception(error);
    } catch (const ComponentError& e) {
        state.Number = e.number();
        state.Description = e.description();
        // The error's own line wins: with step(40), an error line of 12 reports 12, and 0 reports
        // 40.
        state.Line = e.line() != 0 ? e.line() : m_line;
    } catch (const std::bad_alloc&) {
        state.Number = 7;
        state.Description = QStringLiteral("Nicht genügend Speicher");
        state.Line = m_line;
    } catch (const std::exception& e) {
        state.Number = ErrorNumber::InvalidCall;
        state.Description = QString::fromLocal8Bit(e.what());
        state.Line = m_line;
    } catch (...) {
        state.Number = ErrorNumber::InvalidCall;
        state.Description = ComponentError::standardDescription(0);
        state.Line = m_line;
    }
    // Asked before the error handler runs, so a roll-back cannot change what it names.
    if (m_subject) {
        try {
            state.Subject = m_subject();
        } catch (...) {
            // The error is reported without it.
        }
    }
    if (m_onError) {
        try {
            m_onError();
        } catch (...) {
            // The original error is the one to report.
        }
    }
    Global::Err = state;
    ReportError(m_moduleName, m_procName);
}
