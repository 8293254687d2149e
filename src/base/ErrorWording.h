#pragma once

#include "platform/data/DbError.h"

// The server's refusals as the program says them to a clerk. The schema refuses deletes that
// would orphan records in the program's own words; a foreign key of the server is met only when
// its check comes first, as when two copies of the program write at once, and is said plainly
// here by what still refers to the row. Any other error keeps the server's own text.
QString WordForUser(const db::DbError& error);
