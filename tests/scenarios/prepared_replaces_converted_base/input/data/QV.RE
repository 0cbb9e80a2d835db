ancien RE
