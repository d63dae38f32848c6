#pragma once

// The fee queries that scale with the payments, on the database alone, one file per concern:
// the due report, the collection lines, the collection summary.
#include "shared/providers/fees_collection_lines.h"
#include "shared/providers/fees_collection_summary.h"
#include "shared/providers/fees_due_queries.h"
