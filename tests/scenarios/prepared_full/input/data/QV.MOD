m
