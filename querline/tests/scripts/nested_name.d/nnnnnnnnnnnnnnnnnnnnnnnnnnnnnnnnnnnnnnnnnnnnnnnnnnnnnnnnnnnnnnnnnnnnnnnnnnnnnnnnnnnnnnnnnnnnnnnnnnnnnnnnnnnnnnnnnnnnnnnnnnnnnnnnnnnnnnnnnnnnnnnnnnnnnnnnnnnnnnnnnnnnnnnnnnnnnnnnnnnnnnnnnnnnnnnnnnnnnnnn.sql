prompt the script beside the working directory ran
