// The test programs' precompiled header: the tree's, and the test library every test includes.
#pragma once
#include "qv_pch.h"
#ifdef __cplusplus
#include <QtTest>
#endif
