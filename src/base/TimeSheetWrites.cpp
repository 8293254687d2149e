/*
 * Passes the statement unchanged to H_Tabel_ins; DataModule6 must already exist.
 */
#include "TimeSheetWrites.h"

#include "Unit6.h"

void WriteTimeSheetRows(const QString& statement)
{
    DataModule6->H_Tabel_ins.execute(statement);
}
