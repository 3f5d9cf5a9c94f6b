prompt level
@nest
