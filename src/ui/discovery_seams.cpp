#include "discovery_seams.h"

DiscoverySeams this_machine()
{
    return {platform_interfaces, this_system()};
}
