#include "reports/report_options.h"

int start_page = 1;
