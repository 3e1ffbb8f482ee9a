#include "host/model/sequences.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/sdk/commands.h"

// Open command sequences: each names the databases its commands changed, whose transactions it
// ends (or aborts) as one undo step when it closes.

namespace {

struct OpenSequence {
  ICommandSequence* sequence;
  std::vector<IDataBase*> databases;
};
std::vector<OpenSequence>& Sequences() {
  static std::vector<OpenSequence> open;
  return open;
}

}  // namespace

namespace pm {

bool JoinOpenSequence(IDataBase* db) {
  auto& open = Sequences();
  if (open.empty()) return false;
  auto& dbs = open.front().databases;
  if (std::find(dbs.begin(), dbs.end(), db) == dbs.end()) {
    db->BeginTransaction(open.front().sequence->GetName());
    dbs.push_back(db);
  }
  return true;
}

void ForgetDataBase(IDataBase* db) {
  for (OpenSequence& s : Sequences())
    s.databases.erase(std::remove(s.databases.begin(), s.databases.end(), db), s.databases.end());
}

}  // namespace pm

namespace CmdUtils {

ICommandSequence* BeginCommandSequence() {
  auto* seq = new ICommandSequence;
  Sequences().push_back(OpenSequence{seq, {}});
  return seq;
}

namespace {
ErrorCode CloseSequence(ICommandSequence* seq, bool abort) {
  auto& open = Sequences();
  auto it = std::find_if(open.begin(), open.end(), [&](const OpenSequence& s) { return s.sequence == seq; });
  if (!seq || it == open.end()) return kFailure;
  // Sequences close innermost first; closing an outer one closes the inner ones with it.
  const bool outermost = it == open.begin();
  std::vector<IDataBase*> dbs = open.front().databases;
  const std::string name = open.front().sequence->GetName();
  for (auto k = it; k != open.end(); ++k) delete k->sequence;
  open.erase(it, open.end());
  if (outermost) {
    for (IDataBase* db : dbs) {
      if (abort) {
        db->AbortTransaction();
      } else {
        db->SetTransactionName(name);
        db->EndTransaction();
      }
    }
  } else if (abort) {
    // An inner sequence cannot be undone on its own: aborting it aborts the whole run.
    for (IDataBase* db : dbs) db->AbortTransaction();
    for (auto& s : open) delete s.sequence;
    open.clear();
  }
  return kSuccess;
}
}  // namespace

ErrorCode EndCommandSequence(ICommandSequence* seq) { return CloseSequence(seq, false); }
ErrorCode AbortCommandSequence(ICommandSequence* seq) { return CloseSequence(seq, true); }

}  // namespace CmdUtils
