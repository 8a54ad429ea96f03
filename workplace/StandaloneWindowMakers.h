#pragma once
// Registers the maker of every standalone window kind, from the subsystems that own the
// windows, with the registry of the standalone windows' manager.

class StandaloneWindowRegistry;

void registerStandaloneWindowMakers(StandaloneWindowRegistry& registry);
