// Placeholder until the metafile writer lands.
