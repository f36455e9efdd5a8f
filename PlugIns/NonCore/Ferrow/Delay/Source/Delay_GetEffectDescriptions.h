#pragma once
/** The delay category describer: the family's shared category step (Ferrow_DescribeCategory.h). */
#include "Ferrow_DescribeCategory.h"

namespace Delay
{
using Ferrow::DescribeCategory;
using Ferrow::ModelDescriber;
} // namespace Delay
