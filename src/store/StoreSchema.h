#pragma once
// The database's schema as a row of steps, each bringing it from one version to the next. A step
// once released never changes: a new need is a new step, which also brings the records over.
#include "SqlConnection.h"

int LatestSchemaVersion();

// Takes the schema from version From to version To (From < To <= latest), inside the caller's
// write transaction, and records the new version.
void ApplySchemaSteps(TSqlConnection& Connection, int From, int To);
