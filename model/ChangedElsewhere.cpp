/*
 * Shows one fixed notice with the caller's word put in.
 */
#include "ChangedElsewhere.h"

#include "Global.h"
#include "IMessageBox.h"

namespace ChangedElsewhere {

void tell(const QString& what)
{
    // With "gelöscht" it reads "kann nicht gelöscht werden"; the reload it announces is left to
    // the caller.
    Global::ui.messageBox->show(QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz "
                                               "geändert und kann nicht %1 werden. Die Daten werden neu geladen.")
                                    .arg(what),
                                MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Nicht möglich!"));
}

}
