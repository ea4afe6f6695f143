// Placeholder until tools/bookgen writes the table.
#include "book/book.h"

constinit const CBookEntry bk_default_book[] = {
    { 0, {}, {}, { 25 } },
};
