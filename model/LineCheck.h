#pragma once

#include <QtGlobal>

class cMld;

// The check state of a declaration line (bit 2: required data missing or
// invalid, bit 1: net mass missing; 0: complete). Not silent, it tells the
// user what is missing and may let the user store the line anyway (then 0).
qint16 CheckLine(const cMld& line, bool silent);
