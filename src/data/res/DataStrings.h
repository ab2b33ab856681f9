#pragma once
// String-table ids of the data model.

#define IDS_FILTERED_BY_QUANTITY 1026
#define IDS_FILTERED_BY_UNIT 1027
