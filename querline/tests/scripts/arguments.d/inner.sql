prompt inner got [&1] [&2]
