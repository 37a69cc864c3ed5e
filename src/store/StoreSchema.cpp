/*
 * Brings a database from one schema version to a later one by running the steps in between, each a
 * list of statements run in turn. Within a step the order matters: a table comes before its index
 * and before the insert that fills it. The second step computes its totals from the rounds already
 * stored, so an older database keeps its history in them, while in a new one those inserts find no
 * rows. A day keeps its accuracy sum beside the number of rounds: 90 and 80 are held as 170 over
 * 2, from which the mean of 85 follows.
 */
#include "StoreSchema.h"

#include <vector>

namespace {

using TSchemaStep = std::vector<const char*>;

// Version 1: trainees and each round's result with its per-sign counts and confusions.
const TSchemaStep Version1 = {
    "CREATE TABLE trainee ("
    " id {id},"
    " name TEXT NOT NULL UNIQUE,"
    " course_order TEXT NOT NULL,"
    " lesson INTEGER NOT NULL,"
    " char_speed INTEGER NOT NULL,"
    " overall_speed INTEGER NOT NULL)",

    "CREATE TABLE attempt ("
    " id {id},"
    " trainee_id BIGINT NOT NULL REFERENCES trainee (id),"
    " started_at BIGINT NOT NULL,"
    " local_day TEXT NOT NULL,"
    " course_order TEXT NOT NULL,"
    " lesson INTEGER NOT NULL,"
    " char_speed INTEGER NOT NULL,"
    " overall_speed INTEGER NOT NULL,"
    " noise INTEGER NOT NULL,"
    " noise_snr INTEGER NOT NULL,"
    " qsb INTEGER NOT NULL,"
    " qsb_depth INTEGER NOT NULL,"
    " qsb_period INTEGER NOT NULL,"
    " qrm INTEGER NOT NULL,"
    " qrm_speed INTEGER NOT NULL,"
    " qrm_offset INTEGER NOT NULL,"
    " qrm_level INTEGER NOT NULL,"
    " symbols_sent INTEGER NOT NULL,"
    " symbols_wrong INTEGER NOT NULL,"
    " symbols_missed INTEGER NOT NULL,"
    " symbols_extra INTEGER NOT NULL,"
    " accuracy DOUBLE PRECISION NOT NULL,"
    " duration_ms INTEGER NOT NULL,"
    " is_test INTEGER NOT NULL,"
    " test_rule TEXT,"
    " test_figures TEXT,"
    " test_passed INTEGER)",

    // The accuracy curve finds a trainee's rounds in order through it, and reads each lesson from
    // the row by its key.
    "CREATE INDEX attempt_by_trainee ON attempt (trainee_id, id, started_at, accuracy, is_test)",

    "CREATE TABLE attempt_sign ("
    " attempt_id BIGINT NOT NULL REFERENCES attempt (id),"
    " trainee_id BIGINT NOT NULL,"
    " sign INTEGER NOT NULL,"
    " sent INTEGER NOT NULL,"
    " copied_right INTEGER NOT NULL,"
    " missed INTEGER NOT NULL,"
    " PRIMARY KEY (attempt_id, sign))",

    // A sign's latest rounds, newest first, from the index alone.
    "CREATE INDEX attempt_sign_latest ON attempt_sign (trainee_id, sign, attempt_id, sent, "
    "copied_right)",

    "CREATE TABLE attempt_confusion ("
    " attempt_id BIGINT NOT NULL REFERENCES attempt (id),"
    " sign INTEGER NOT NULL,"
    " taken_for INTEGER NOT NULL,"
    " times INTEGER NOT NULL,"
    " PRIMARY KEY (attempt_id, sign, taken_for))",
};

// Version 2: running totals per trainee, by sign, by confusion and by calendar day, kept with
// every round, so that the progress window reads a few rows where the history holds thousands.
const TSchemaStep Version2 = {
    "CREATE TABLE trainee_sign ("
    " trainee_id BIGINT NOT NULL REFERENCES trainee (id),"
    " sign INTEGER NOT NULL,"
    " sent BIGINT NOT NULL,"
    " copied_right BIGINT NOT NULL,"
    " missed BIGINT NOT NULL,"
    " PRIMARY KEY (trainee_id, sign))",

    "INSERT INTO trainee_sign (trainee_id, sign, sent, copied_right, missed)"
    " SELECT trainee_id, sign, SUM(sent), SUM(copied_right), SUM(missed)"
    " FROM attempt_sign GROUP BY trainee_id, sign",

    "CREATE TABLE trainee_confusion ("
    " trainee_id BIGINT NOT NULL REFERENCES trainee (id),"
    " sign INTEGER NOT NULL,"
    " taken_for INTEGER NOT NULL,"
    " times BIGINT NOT NULL,"
    " PRIMARY KEY (trainee_id, sign, taken_for))",

    "INSERT INTO trainee_confusion (trainee_id, sign, taken_for, times)"
    " SELECT a.trainee_id, c.sign, c.taken_for, SUM(c.times)"
    " FROM attempt_confusion c JOIN attempt a ON a.id = c.attempt_id"
    " GROUP BY a.trainee_id, c.sign, c.taken_for",

    "CREATE TABLE trainee_day ("
    " trainee_id BIGINT NOT NULL REFERENCES trainee (id),"
    " day TEXT NOT NULL,"
    " attempts INTEGER NOT NULL,"
    " lesson INTEGER NOT NULL,"
    " char_speed INTEGER NOT NULL,"
    " overall_speed INTEGER NOT NULL,"
    " accuracy_sum DOUBLE PRECISION NOT NULL,"
    " PRIMARY KEY (trainee_id, day))",

    "INSERT INTO trainee_day (trainee_id, day, attempts, lesson, char_speed, overall_speed,"
    " accuracy_sum)"
    " SELECT trainee_id, local_day, COUNT(*), MAX(lesson), MAX(char_speed), MAX(overall_speed),"
    " SUM(accuracy) FROM attempt GROUP BY trainee_id, local_day",
};

// Version 3: the sending drills, each with its copy check and its keying measured.
const TSchemaStep Version3 = {
    "CREATE TABLE sending_attempt ("
    " id {id},"
    " trainee_id BIGINT NOT NULL REFERENCES trainee (id),"
    " started_at BIGINT NOT NULL,"
    " target_name TEXT NOT NULL,"
    " decoded TEXT NOT NULL,"
    " input TEXT NOT NULL,"
    " symbols_sent INTEGER NOT NULL,"
    " symbols_wrong INTEGER NOT NULL,"
    " symbols_missed INTEGER NOT NULL,"
    " symbols_extra INTEGER NOT NULL,"
    " accuracy DOUBLE PRECISION NOT NULL,"
    " speed_cpm DOUBLE PRECISION NOT NULL,"
    " speed_spread_cpm DOUBLE PRECISION NOT NULL,"
    " overall_cpm DOUBLE PRECISION NOT NULL,"
    " dash_dot_ratio DOUBLE PRECISION NOT NULL,"
    " mark_weight DOUBLE PRECISION NOT NULL,"
    " element_gap_units DOUBLE PRECISION NOT NULL,"
    " letter_gap_units DOUBLE PRECISION NOT NULL,"
    " word_gap_units DOUBLE PRECISION NOT NULL,"
    " duration_ms INTEGER NOT NULL)",

    "CREATE INDEX sending_attempt_by_trainee ON sending_attempt (trainee_id, id)",
};

// The position in this list is the version: the step at index 0 makes version 1, the one at index
// 2 version 3. A database that has reached a version does not run its step again, so a change to
// the tables belongs in a new step at the end; one edited into an earlier step would reach only
// databases that have yet to run it.
const std::vector<const TSchemaStep*>& Steps() {
  static const std::vector<const TSchemaStep*> steps = {&Version1, &Version2, &Version3};
  return steps;
}

} // namespace

// The number of steps is the newest version, three at present, so appending a step to the list
// raises it with nothing else to keep in line.
int LatestSchemaVersion() {
  return static_cast<int>(Steps().size());
}

// From is the version the database has now, 0 for an empty one, and To must not exceed
// LatestSchemaVersion(), as the index into the steps is not checked. No transaction is opened
// here: the caller has to hold one for the steps and the new number to take effect together or not
// at all.
void ApplySchemaSteps(TSqlConnection& Connection, int From, int To) {
  // Starts after From, whose step has already been run. From 1 to 3 this takes the steps at index
  // 1 and 2; with From equal to To it runs none. Expand puts the dialect's own type in for "{id}"
  // just before each statement is run.
  for (int version = From + 1; version <= To; ++version)
    for (const char* statement : *Steps()[version - 1])
      Connection.Run(Connection.Dialect().Expand(statement));
  // Written last, so a statement that fails leaves by ESqlFailure with the old number still in
  // place, and the database never claims a version whose tables it lacks.
  Connection.SetSchemaVersion(To);
}
