/*
 * Compiles a three-line endless loop held in an in-memory host, prints console and listing, and
 * expects code 0.
 */
#include "bs1/compiler.h"
#include "bs1/memhost.h"

#include <gtest/gtest.h>

TEST(Smoke, Compiles) {
    bs1::MEMHOST host;
    host.put("PROG.BS1", "HIGH 3\r\nLOOP: PAUSE 100\r\nGOTO LOOP\r\n");
    int rc = bs1::compile_run(host, {"PROG"});
    std::cout << host.console_text() << host.get("PROG.PRN").value_or("?");
    EXPECT_EQ(rc, 0);
}
