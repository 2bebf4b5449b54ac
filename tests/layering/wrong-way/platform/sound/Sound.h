// A folder with no row in the table.
#pragma once
