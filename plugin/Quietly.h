#pragma once

// Runs a step whose failure is skipped without a report, for the steps that
// run with errors ignored.
template <class Step>
void quietly(Step&& step)
{
    try {
        step();
    } catch (...) {
    }
}
