prompt SITE.SQL runs first
