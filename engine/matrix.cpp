#include "engine/matrix.h"

void free_stiff_matrix()
{
}
