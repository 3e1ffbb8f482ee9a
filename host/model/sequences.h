// Bookkeeping of open command sequences across databases (sequences.cpp; inside the host library only).
#pragma once

class IDataBase;

namespace pm {
// Opens the transaction of the current command sequence in `db` if a sequence is open and the
// database has none yet. Returns true when a sequence is open.
bool JoinOpenSequence(IDataBase* db);
// Called when a database goes away while a sequence may still name it.
void ForgetDataBase(IDataBase* db);
}  // namespace pm
