#pragma once
// The chat view's own file download, which its picture downloads go through. It sits at the root because the
// chat view builds on the views; it goes once the tables it fills go. Hooks already filled are left as they
// are; installNeighbourHooks() calls it once.

void fillFromWebServices();
