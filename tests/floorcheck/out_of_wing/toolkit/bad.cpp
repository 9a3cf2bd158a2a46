#include "records/job.hpp"  // the wing reaching out past its ground floors
