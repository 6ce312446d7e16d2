/*
 * Hands each alert to a window that outlives the call and frees itself when closed.
 */
#include "app/NoticeBox.h"

#include "components/AlertBox.h"

#include <QMessageBox>

namespace quorbi {

void NoticeBox::show(const Alert& alert)
{
    QMessageBox* box = makeAlertBox(alert, nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace quorbi
