#pragma once

#include "IMessageBox.h"

#include <QList>
#include <QString>

#include <functional>

// Answers message boxes from a script and records every box shown. Without a
// scripted answer it takes the box's default button.
class ScriptedMessageBox : public IMessageBox {
public:
    struct Shown {
        QString text;
        int style;
        QString title;
    };

    int show(const QString& text, int style, const QString& title) override;
    void answerNext(int answer) { m_answers.append(answer); }

    QList<Shown> shown;
    // Called while each box is shown, e.g. to see what is held meanwhile.
    std::function<void()> whenShown;

private:
    QList<int> m_answers;
};
