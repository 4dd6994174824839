#pragma once

#include <QString>
#include <QtGlobal>

class cMld;

// The check state of a declaration line (bit 2: required data missing or
// invalid, bit 1: net mass missing; 0: complete). Not silent, it tells the
// user what is missing and may let the user store the line anyway (then 0).
qint16 CheckLine(const cMld& line, bool silent);

// The label the check gives the first text of the line that its declaration
// record takes as it stands but cannot hold (a control character, or one that
// the file's code page lacks); empty when every such text can be written.
QString UnwritableField(const cMld& line);
