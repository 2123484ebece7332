/* The test corpus: functions of every kind the compiler makes, each behind a test of one shape
   that takes its arguments from words and writes its results as words. */
#define MAX_CASES 2048
#define RESULT_WORDS 8
#define IN_WORDS 8

struct test_case {
    unsigned test;
    unsigned in[IN_WORDS];
};

typedef void (*test_fn)(const unsigned* in, unsigned* out);
extern const test_fn tests[];
extern const unsigned test_count;
