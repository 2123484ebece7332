/* Calls every case's test through the table of tests, so each call goes through a function
   pointer (jalr), and the results land in one array the test compares. */
#include "corpus.h"

extern const struct test_case cases[];
extern const unsigned case_count;
extern const unsigned repeat_count; /* more than 1 for timing */
unsigned results[MAX_CASES * RESULT_WORDS];

void run_cases(void) {
    for (unsigned r = 0; r < repeat_count; ++r) {
        for (unsigned i = 0; i < case_count; ++i)
            tests[cases[i].test](cases[i].in, results + i * RESULT_WORDS);
    }
}
const unsigned result_bytes = sizeof results;
