#pragma once

#include <QProcess>
#include <QString>

// A second or third workstation for the two-workstation tests: the program
// "workstation" (Workstation.cpp) with its own connection to the database.
class WorkstationProcess {
public:
    struct Answer {
        QString result;
        int errorReports = -1;
        QString messages;
    };

    WorkstationProcess(const QString& location, const QString& user);
    ~WorkstationProcess();

    // Sends without waiting, so that two workstations start a command at the same moment.
    void send(const QString& command);
    // The answer to the command sent; a workstation that gives none within a
    // minute answers "keine Antwort".
    Answer answer();
    Answer ask(const QString& command)
    {
        send(command);
        return answer();
    }

private:
    QProcess m_process;
};
