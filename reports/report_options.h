#pragma once
extern int start_page;
